// The stand-in start scene: empty. Weak, so that any other definition in the program wins.
#include "host/start_scene.h"

__attribute__((weak)) engine::Node* makeStartScene() {
    return engine::Node::create();
}

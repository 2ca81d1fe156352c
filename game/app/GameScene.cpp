// GameScene: the root scene with the phone frame layer.
#include "game/app/GameScene.h"

#include "game/app/BackgroundLayer.h"
#include "game/app/SaveNotice.h"

engine::Node* GameScene::createScene() {
    engine::Node* scene = engine::Node::create();
    if (BackgroundLayer* background = BackgroundLayer::create()) {
        scene->addChild(background, kBackgroundZOrder);
    }
    if (SaveNotice* notice = SaveNotice::create()) scene->addChild(notice, SaveNotice::kZOrder);
    return scene;
}

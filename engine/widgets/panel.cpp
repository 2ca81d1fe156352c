// Panel: construction with and without a size.
#include "engine/widgets/panel.h"

namespace engine {

Panel* Panel::create() {
    return createAutoreleased<Panel>();
}

Panel* Panel::create(Size size) {
    return createAutoreleased<Panel>(size);
}

bool Panel::init(Size size) {
    if (!init()) return false;
    setContentSize(size);
    return true;
}

}  // namespace engine

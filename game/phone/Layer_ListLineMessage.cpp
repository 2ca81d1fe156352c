// Layer_ListLineMessage: the conversation-list picture over white.
#include "game/phone/Layer_ListLineMessage.h"

#include "engine/render/sprite.h"

// Shows one still picture centred over a white cover. The name is stored before the base init
// runs, so it is in place whenever constructLayout turns it into a frame name.
Layer_ListLineMessage* Layer_ListLineMessage::create(const std::string& pictureName) {
    return engine::createAutoreleased<Layer_ListLineMessage>(pictureName);
}

bool Layer_ListLineMessage::init(const std::string& pictureName) {
    pictureName_ = pictureName;
    return Layer_Base::init();
}

void Layer_ListLineMessage::constructLayout() {
    Layer_Base::constructLayout();
    screenCover->setColor({255, 255, 255});
    screenCover->setVisible(true);
    // Without this return an empty name would ask for a frame called ".png".
    if (pictureName_.empty()) return;
    if (auto* picture = engine::Sprite::create(pictureName_ + ".png")) {
        picture->setPosition(screenOrigin.x + screenSize.width / 2,
                             screenOrigin.y + screenSize.height / 2);
        addChild(picture, kZPicture);
    }
}

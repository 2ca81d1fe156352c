// Layer_ListLineMessage: a still picture of the chat app's list of conversations, named by the
// story step, on a white screen. A name without a picture leaves only the white.
#pragma once

#include <string>

#include "game/base/Layer_Base.h"

class Layer_ListLineMessage : public Layer_Base {
  public:
    static constexpr int kZPicture = 3;

    static Layer_ListLineMessage* create(const std::string& pictureName);
    virtual bool init(const std::string& pictureName);
    void constructLayout() override;

    const std::string& pictureName() const { return pictureName_; }
    std::string typeName() const override { return "Layer_ListLineMessage"; }

  private:
    using Layer_Base::init;
    std::string pictureName_;
};

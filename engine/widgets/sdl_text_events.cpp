// SDL text events to the stage and the focused text field; the SDL text-input hook.
#include "engine/widgets/sdl_text_events.h"

#include <cmath>
#include <optional>

#include "engine/core/stage.h"
#include "engine/widgets/text_field.h"

namespace engine {

namespace {
// Keys without a mapping give nullopt, which makes forwardSdlTextEvent report the event as not
// taken. Letters are among them; they arrive as SDL_TEXTINPUT instead.
std::optional<Key> editingKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            return std::nullopt;
    }
}

class SdlTextInput final : public TextInputService {
  public:
    void editingStarted(Rect area) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
        Stage& stage = Stage::instance();
        // Design space has y up; the window's has y down, from the top-left corner.
        const Vec2 topLeft = stage.designToView({area.minX(), area.maxY()});
        // Opposite corners are converted and then subtracted, so the height comes out positive in
        // the window's downward y.
        const Vec2 bottomRight = stage.designToView({area.maxX(), area.minY()});
        SDL_Rect rect{static_cast<int>(std::lround(topLeft.x)),
                      static_cast<int>(std::lround(topLeft.y)),
                      static_cast<int>(std::lround(bottomRight.x - topLeft.x)),
                      static_cast<int>(std::lround(bottomRight.y - topLeft.y))};
        // Set for each field that gains focus, even when text input is already running, so the
        // candidate window follows to the new box.
        SDL_SetTextInputRect(&rect);
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    }
    // Leaves SDL's text input running; the next editingStarted finds it active and just moves the
    // rectangle.
    void editingStopped() override {}
};
}  // namespace

bool forwardSdlTextEvent(const SDL_Event& event) {
    Stage& stage = Stage::instance();
    switch (event.type) {
        case SDL_TEXTEDITING:
            // With no focused field the composition is dropped, yet the event still counts as
            // taken.
            if (TextField* field = TextField::focused()) field->setComposition(event.edit.text);
            return true;
        case SDL_TEXTINPUT:
            stage.queueText(event.text.text);
            return true;
        case SDL_KEYDOWN:
            // Key repeats arrive as SDL_KEYDOWN too and are not filtered, so holding Backspace
            // keeps deleting. Editing keys are taken whether or not a field has focus.
            if (auto key = editingKey(event.key.keysym.sym)) {
                stage.queueKey(*key);
                return true;
            }
            return false;
        default:
            return false;
    }
}

// The service is one static object shared by all callers, who must not delete it.
TextInputService* sdlTextInputService() {
    static SdlTextInput service;
    return &service;
}

}  // namespace engine

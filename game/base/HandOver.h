// The one hand-over point between screens. A screen only says where the player goes next; the
// application layer (game/app/HandOver.cpp), which alone knows every screen, makes the next
// screen and puts it in place at that screen's own z-order. So no screen, the story player
// included, needs another screen's header.
//
// The full-screen changes replace `from` in its parent (Layer_Base::replaceInParent: nothing
// happens without a parent) and are meant for the black midpoint of from's screen change, which
// the caller runs. The screens opened over another are added to it as children.
#pragma once

namespace engine {
class Node;
}
class Layer_Base;

namespace hand_over {

// --- full screens ------------------------------------------------------------------------------

// Before a change to the story player: reads its sheets ahead and starts decoding what its first
// frames draw, so they are ready by the change's midpoint.
void prefetchStoryPlayer();
// The story player, at the stored scene and step.
void toStoryPlayer(Layer_Base& from);
// The title screen.
void toTitle(Layer_Base& from);
// The title screen after the caution notice: on the first launch the controls guide stands over
// it (once; the store remembers it).
void toTitleAfterCaution(Layer_Base& from);
// The archive of chapters.
void toArchive(Layer_Base& from);
// The end-of-chapter screen of the stored scene.
void toEndOfChapter(Layer_Base& from);

// --- screens over a screen ---------------------------------------------------------------------

enum class Overlay {
    PauseMenu,
    QuitConfirmation,
    Settings,
    NameChange,
    Accessibility,
    Dictionary,
    Backlog,
    ControlsGuide,
    SavePage,
};

// Makes `which` and adds it to `screen` at `zOrder`; returns it, or null (nothing added) when
// its making failed.
engine::Node* openOver(engine::Node& screen, Overlay which, int zOrder);
// The character profiles over `opener`, brought in by a screen change of the opener's; their
// pages slide in once the change has ended.
void openProfilesOver(Layer_Base& opener);
// A dialog over the story gives way to `next` (the pause menu to the settings, the quit
// confirmation or the dictionary): `next` takes the story's menu z-order in the dialog's parent
// and the dialog goes. Without a parent nothing changes.
void replaceDialog(engine::Node& dialog, Overlay next);
// The quit confirmation's yes: when `dialog` stands over the story player, the story player goes
// back to the title, taking the dialog with it, and true; otherwise false and nothing happens.
bool quitStoryUnder(engine::Node& dialog);

}  // namespace hand_over

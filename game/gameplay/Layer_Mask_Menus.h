// The two menus a veil's buttons open over the story: the pause menu and the backlog. They are
// made here, apart from the veil, so that the veil's header needs neither screen.
#pragma once

namespace engine {
class Node;
}

// A new pause menu, autoreleased.
engine::Node* makeVeilPauseMenu();
// A new backlog of the texts read, autoreleased.
engine::Node* makeVeilBacklog();

// The two menus a veil's buttons open over the story: the pause menu and the backlog. Both
// screens are not part of the game yet; until they are, these return null and the buttons open
// nothing. When a screen lands, its create goes here and the veil's buttons open it.
#pragma once

namespace engine {
class Node;
}

// A new pause menu, autoreleased; null while the game has none.
engine::Node* makeVeilPauseMenu();
// A new backlog of the texts read, autoreleased; null while the game has none.
engine::Node* makeVeilBacklog();

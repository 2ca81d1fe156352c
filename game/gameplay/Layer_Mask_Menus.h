// The two menus a veil's buttons open over the story: the pause menu and the backlog. The
// backlog is not part of the game yet; until it is, makeVeilBacklog returns null and its button
// opens nothing. When it lands, its create goes here.
#pragma once

namespace engine {
class Node;
}

// A new pause menu, autoreleased.
engine::Node* makeVeilPauseMenu();
// A new backlog of the texts read, autoreleased; null while the game has none.
engine::Node* makeVeilBacklog();

// The entrance pulse of the menu buttons: wait 0.3 s, grow to 1.1 over 0.5 s, back to 1.0
// over 0.2 s, once. Nothing under the player's reduced-motion option.
#pragma once

namespace engine {
class Node;
}

void runButtonPulse(engine::Node* button);

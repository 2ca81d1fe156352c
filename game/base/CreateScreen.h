// The creation convention of screens and panels: allocate, run init(), hand the object to
// reference counting; null (and the object deleted) when init() fails. A class's static create()
// is one line over it:  static Layer_Top* create() { return createScreen<Layer_Top>(); }
#pragma once

#include "engine/core/counted.h"

template <class Screen>
Screen* createScreen() {
    return engine::createAutoreleased<Screen>();
}

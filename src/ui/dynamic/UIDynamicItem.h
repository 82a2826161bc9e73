#pragma once
// Marks a cell of a recycling list (UIDynamic): the data entry it shows now and its serial
// number. The list adds it to every cell it clones and is the only writer of both fields.

#include "engine/scene/Component.h"

class UIDynamicItem final : public Engine::ComponentBase<UIDynamicItem> {
public:
    // The data entry shown; -1 while the cell is parked.
    int DataIndex = -1;
    // Given once, in creation order from 0, and never changed while the cell object lives, so
    // a screen may keep per-cell data in a slot per serial number.
    int ItemIndex = 0;
};

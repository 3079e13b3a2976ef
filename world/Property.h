#pragma once

#include <functional>
#include <string>

// One row of an entity's description in the inspector. The value is computed afresh on every call, so the row always
// shows the entity's state at that moment; it refers to its entity without owning it.
struct Property
{
    std::string name;
    std::function<std::string()> value;
    std::string description;
};

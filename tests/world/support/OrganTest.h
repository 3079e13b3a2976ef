#pragma once

#include "world/Swimmer.h"
#include "world/UniverseParameters.h"
#include "world/support/FakeContainer.h"
#include "world/support/Makers.h"

#include <gtest/gtest.h>

#include <memory>

namespace worldtest
{

// What an organ under test needs around it: an owner without organs at the origin, a fake world and the default
// parameters.
struct OrganTest : testing::Test
{
    std::shared_ptr<Swimmer> owner = MakeSwimmer({.energy = 0.5});
    FakeContainer container;
    UniverseParameters parameters;
};

} // namespace worldtest

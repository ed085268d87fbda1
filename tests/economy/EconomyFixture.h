#pragma once
// A clean engine with the running game of CafeWorld around it.
#include "economy/CafeWorld.h"
#include "support/EngineFixture.h"

namespace EconomyTests {

class EconomyFixture : public TestSupport::EngineFixture, public CafeWorld {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenCafe(*this);
    }
    void TearDown() override {
        CloseCafe();
        EngineFixture::TearDown();
    }
};

} // namespace EconomyTests

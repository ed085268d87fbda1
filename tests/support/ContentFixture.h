#pragma once
// An engine fixture whose content folder is a private one that the test fills with Write().
#include "support/EngineFixture.h"

#include <filesystem>
#include <string>

namespace TestSupport {

class ContentFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes content/<address>.json.
    void Write(const std::string& address, const std::string& text);
    std::filesystem::path root;
};

} // namespace TestSupport

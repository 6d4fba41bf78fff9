// SPDX-License-Identifier: MIT
// The headless front end: it shows nothing and types nothing; a key script types.
#include <memory>
#include <optional>

#include "pc/display.h"

namespace pc {

namespace {

// Shows nothing and has no keys of its own: next_event ignores the wait it is given and returns
// nothing at once, so a caller is not held up here.
class HeadlessDisplay final : public Display {
public:
    void present(const Video&) override {}
    std::optional<InputEvent> next_event(const Video&, int) override { return std::nullopt; }
    bool real_time() const override { return false; }
};

}  // namespace

std::unique_ptr<Display> make_headless_display() { return std::make_unique<HeadlessDisplay>(); }

}  // namespace pc

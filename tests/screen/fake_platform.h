// A scripted stand-in for the platform backend: keys from a queue, a mouse
// that may or may not have a driver, and a record of what the screen layer
// asked of the machine. Installed for the lifetime of a FakePlatform.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct FakeMachine {
    std::deque<std::string> keys;          // "" entries are polls with no key
    int presents = 0;
    int flushes = 0;
    std::function<void()> on_present;      // called on every present
    bool mouse_driver = false;
    int buttons = 0, x = 0, y = 0;         // what the driver reports
    std::vector<bool> visibility_calls;
    std::vector<std::pair<int, int>> positions_set;
    std::vector<std::string> text_messages;
    int empty_polls_allowed = 10000;       // then the run is ended, so a test cannot hang
};

// The machine the installed fake answers from.
FakeMachine& fake_machine();

class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

private:
    const PlatformBackend* previous_;
};

// Status of the ProgramEnd thrown when a waiting loop polls an empty queue
// for too long.
constexpr int kFakeStarved = 99;

#pragma once

namespace kalibet::domain {
class Clock;
}

namespace kalibet::ui {

class Dialogs;

/// Outside effects the windows use. main() hands the real ones; tests hand fakes.
struct Services
{
    const domain::Clock& clock;
    Dialogs& dialogs;
};

} // namespace kalibet::ui

// The monkey: seeded random headless scripts over every key, character,
// command, click and wait, each run by the program (the sanitizer build in
// the test command). A run that crashes, hangs (does not end once its
// script is used up), prints a sanitizer report or exits non-zero is
// reported with its seed and a script shortened to what still fails.
//
//   monkey --program PATH [--seeds N] [--first-seed S] [--items N]
//          [--jobs N] [--timeout SECONDS] [--keep DIR]
//   monkey --print-script SEED [--items N]     that seed's script
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Settings {
    std::string program;
    int seeds = 20;
    int first_seed = 1;
    int items = 2000;
    int jobs = 4;
    int timeout = 300;
    std::string keep;  // where failing scripts are written (none when empty)
    int print_seed = 0;  // prints that seed's script and runs nothing
};

// The keys that open a screen, a form or a box; typed four times as often
// as any other item, so a run spends its time inside them.
const char* const kOpeningKeys[] = {
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Del", "Ctrl+B",
    "Ctrl+C", "Ctrl+S", "text \"1\"", "text \"2\"", "text \"3\"", "text \"N\"", "text \"A\"",
    "text \"B\"", "text \"C\"", "text \"I\"", "text \"W\"", "text \"X\"", "text \"H\"",
    "text \"S\"", "text \"n\"", "text \"s\"",
};
const char* const kOtherKeys[] = {
    "Esc", "Enter", "Tab", "Shift+Tab", "Backspace", "Up", "Down", "Left", "Right",
    "Home", "End", "PgUp", "PgDn", "Ins",
};

// Deterministic on any library: plain arithmetic on the engine's output.
struct Dice {
    std::mt19937 engine;
    explicit Dice(int seed) : engine(static_cast<std::uint32_t>(seed)) {}
    int below(int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }
};

std::string random_text(Dice& dice) {
    // Printable characters and the letters and digits that are commands;
    // no quote or backslash, which the item would have to escape.
    static const std::string alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-_:;/+*?!()";
    std::string text;
    const int length = 1 + dice.below(8);
    for (int k = 0; k < length; ++k) text += alphabet[dice.below(static_cast<int>(alphabet.size()))];
    return "text \"" + text + "\"";
}

bool answers_yes(const std::string& item) {
    return item == "char 89" || item == "char 121" || item.rfind("click", 0) == 0 ||
           (item.rfind("text \"", 0) == 0 && (item[6] == 'Y' || item[6] == 'y')) ||
           (item.rfind("mouse", 0) == 0 && item.find("none") == std::string::npos);
}

std::string random_item(Dice& dice, int& snaps) {
    const int roll = dice.below(100);
    if (roll < 40) return kOpeningKeys[dice.below(static_cast<int>(std::size(kOpeningKeys)))];
    if (roll < 60) return kOtherKeys[dice.below(static_cast<int>(std::size(kOtherKeys)))];
    if (roll < 64) return "Ctrl+" + std::string(1, static_cast<char>('A' + dice.below(26)));
    if (roll < 72) return random_text(dice);
    if (roll < 77) return "char " + std::to_string(1 + dice.below(255));
    if (roll < 83) {
        static const char* const buttons[] = {"none", "left", "right", "both"};
        return "mouse " + std::to_string(dice.below(660) - 10) + " " +
               std::to_string(dice.below(500) - 10) + " " + buttons[dice.below(4)];
    }
    if (roll < 91) {
        return "click " + std::to_string(dice.below(640)) + " " + std::to_string(dice.below(480)) +
               (dice.below(4) == 0 ? " right" : " left");
    }
    if (roll < 99) return "wait";
    return "snap s" + std::to_string(++snaps);
}

// Esc asks whether to stop; whatever answers "yes" is kept from the next
// item so a run goes on through its whole script.
std::vector<std::string> make_script(int seed, int count) {
    Dice dice(seed);
    std::vector<std::string> items;
    int snaps = 0;
    bool asked = false;  // an Esc not yet followed by a key that answers "no"
    while (static_cast<int>(items.size()) < count) {
        std::string item = random_item(dice, snaps);
        if (asked && answers_yes(item)) continue;
        if (item == "Esc") asked = true;
        else if (item != "wait" && item.rfind("mouse", 0) != 0 && item.rfind("snap", 0) != 0)
            asked = false;
        items.push_back(item);
    }
    return items;
}

struct Outcome {
    enum Kind { Clean, Crash, Hang, Report, Status } kind = Clean;
    std::string detail;
};

const char* kind_name(Outcome::Kind kind) {
    switch (kind) {
        case Outcome::Clean: return "clean";
        case Outcome::Crash: return "crash";
        case Outcome::Hang: return "hang";
        case Outcome::Report: return "sanitizer report";
        case Outcome::Status: return "non-zero exit";
    }
    return "?";
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program on the script in a fresh directory of its own.
Outcome run_script(const Settings& settings, const std::vector<std::string>& items, bool mouse) {
    char name[] = "/tmp/kelvoran-monkey-XXXXXX";
    if (!mkdtemp(name)) {
        std::perror("monkey: temporary directory");
        std::exit(2);
    }
    const fs::path dir = name;
    {
        std::ofstream script(dir / "script.txt");
        for (const std::string& item : items) script << item << "\n";
    }
    fs::create_directory(dir / "work");
    const std::string script = (dir / "script.txt").string(), work = (dir / "work").string(),
                      err = (dir / "stderr.txt").string();
    std::vector<std::string> args = {settings.program, "--headless", "--script", script,
                                     "--workdir", work, "--snapshot-dir", work};
    if (!mouse) args.push_back("--no-mouse");

    const pid_t child = fork();
    if (child == 0) {
        const int out = open("/dev/null", O_WRONLY);
        const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(error, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeout);
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            outcome.kind = Outcome::Hang;
            outcome.detail = "still running after " + std::to_string(settings.timeout) + " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string messages = read_all(err);
    if (outcome.kind == Outcome::Clean) {
        const std::size_t report = messages.find("runtime error:") != std::string::npos
                                       ? messages.find("runtime error:")
                                       : messages.find("ERROR: AddressSanitizer");
        if (report != std::string::npos) {
            outcome.kind = Outcome::Report;
            const std::size_t line = messages.rfind('\n', report);
            outcome.detail = messages.substr(line == std::string::npos ? 0 : line + 1, 300);
            outcome.detail = outcome.detail.substr(0, outcome.detail.find('\n'));
        } else if (WIFSIGNALED(status)) {
            outcome.kind = Outcome::Crash;
            outcome.detail = std::string("signal ") + strsignal(WTERMSIG(status));
        } else if (WEXITSTATUS(status) != 0) {
            outcome.kind = Outcome::Status;
            outcome.detail = "status " + std::to_string(WEXITSTATUS(status)) + ": " +
                             messages.substr(0, messages.find('\n'));
        }
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return outcome;
}

// Drops ever smaller runs of items while the same kind of failure remains.
std::vector<std::string> shorten(const Settings& settings, std::vector<std::string> items,
                                 bool mouse, Outcome::Kind kind) {
    int tries = 0;
    for (std::size_t chunk = items.size() / 2; chunk >= 1 && tries < 300; chunk /= 2) {
        for (std::size_t start = 0; start < items.size() && tries < 300;) {
            std::vector<std::string> fewer = items;
            fewer.erase(fewer.begin() + static_cast<long>(start),
                        fewer.begin() + static_cast<long>(std::min(items.size(), start + chunk)));
            ++tries;
            if (!fewer.empty() && run_script(settings, fewer, mouse).kind == kind) {
                items = std::move(fewer);
            } else {
                start += chunk;
            }
        }
    }
    return items;
}

struct SeedResult {
    int seed = 0;
    Outcome outcome;
    std::vector<std::string> shortened;
};

SeedResult run_seed(const Settings& settings, int seed) {
    SeedResult result;
    result.seed = seed;
    const bool mouse = seed % 4 != 3;  // every fourth seed runs without a mouse driver
    const std::vector<std::string> items = make_script(seed, settings.items);
    result.outcome = run_script(settings, items, mouse);
    if (result.outcome.kind != Outcome::Clean)
        result.shortened = shorten(settings, items, mouse, result.outcome.kind);
    return result;
}

int number(const char* option, const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == 0 || *end != 0 || value < 1 || value > 100000000) {
        std::cerr << "monkey: " << option << ": '" << text << "' is not a count\n";
        std::exit(2);
    }
    return static_cast<int>(value);
}

Settings parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "monkey: " << arg << " needs a value\n";
            std::exit(2);
        }
        const char* value = argv[++i];
        if (arg == "--program") s.program = value;
        else if (arg == "--seeds") s.seeds = number("--seeds", value);
        else if (arg == "--first-seed") s.first_seed = number("--first-seed", value);
        else if (arg == "--items") s.items = number("--items", value);
        else if (arg == "--jobs") s.jobs = number("--jobs", value);
        else if (arg == "--timeout") s.timeout = number("--timeout", value);
        else if (arg == "--keep") s.keep = value;
        else if (arg == "--print-script") s.print_seed = number("--print-script", value);
        else {
            std::cerr << "monkey: unknown option " << arg << "\n";
            std::exit(2);
        }
    }
    if (s.print_seed != 0) return s;
    if (s.program.empty() || access(s.program.c_str(), X_OK) != 0) {
        std::cerr << "monkey: --program PATH of the kelvoran program is needed\n";
        std::exit(2);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const Settings settings = parse(argc, argv);
    if (settings.print_seed != 0) {
        for (const std::string& item : make_script(settings.print_seed, settings.items))
            std::cout << item << "\n";
        return 0;
    }
    std::vector<SeedResult> results(static_cast<std::size_t>(settings.seeds));
    // Seeds run side by side, each in a thread that waits for its program.
    std::vector<std::thread> workers;
    int next = 0;
    std::mutex lock;
    for (int w = 0; w < std::min(settings.jobs, settings.seeds); ++w) {
        workers.emplace_back([&] {
            for (;;) {
                int index;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    if (next >= settings.seeds) return;
                    index = next++;
                }
                results[static_cast<std::size_t>(index)] =
                    run_seed(settings, settings.first_seed + index);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();

    int failed = 0;
    for (const SeedResult& r : results) {
        if (r.outcome.kind == Outcome::Clean) {
            std::cout << "monkey seed " << r.seed << ": " << settings.items << " items, clean\n";
            continue;
        }
        ++failed;
        std::cout << "monkey seed " << r.seed << ": " << kind_name(r.outcome.kind) << " ("
                  << r.outcome.detail << "); shortened to " << r.shortened.size()
                  << " items (run with" << (r.seed % 4 == 3 ? " --no-mouse" : "out --no-mouse")
                  << "):\n";
        for (const std::string& item : r.shortened) std::cout << "    " << item << "\n";
        if (!settings.keep.empty()) {
            fs::create_directories(settings.keep);
            std::ofstream out(fs::path(settings.keep) / ("seed-" + std::to_string(r.seed) + ".txt"));
            for (const std::string& item : r.shortened) out << item << "\n";
        }
    }
    std::cout << "monkey: " << (settings.seeds - failed) << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

// Desktop host bridge: metrics from the command line, the review prompt as one printed line.
#include "game/platform/DesktopHostBridge.h"

#include <charconv>
#include <cstdio>

#include "engine/services/service_call_log.h"

namespace {

// The value of `--name V` or `--name=V` at args[i]; advances i past a separate value.
std::optional<std::string_view> optionValue(const std::vector<std::string>& args, size_t& i,
                                            std::string_view name) {
    std::string_view arg = args[i];
    if (arg == name) {
        // An option that ends the list gives an empty value, not "absent", so the caller's parse
        // fails and the user gets a message.
        if (i + 1 >= args.size()) return std::string_view{};
        // Stepping i keeps the value from being read as an option in the next turn. The view
        // points into args, which must outlive it.
        return std::string_view(args[++i]);
    }
    // The length test comes first so that arg[name.size()] is in range. "--size=750x1334" gives
    // "750x1334", while "--sizes" does not match.
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        return arg.substr(name.size() + 1);
    }
    return std::nullopt;
}

template <typename T>
bool parseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both tests are needed: from_chars accepts a leading number and stops, so "2.5x" parses
    // without error but leaves end before the "x".
    return ec == std::errc{} && end == text.data() + text.size();
}

bool parseSize(std::string_view text, int& width, int& height) {
    // Splits at the first "x". "750x1334x2" fails because "1334x2" is not a whole number.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return parseWhole(text.substr(0, x), width) && parseWhole(text.substr(x + 1), height) &&
           width > 0 && height > 0;
}

}  // namespace

std::optional<DesktopHostBridge::Metrics> DesktopHostBridge::metricsFromArguments(
    const std::vector<std::string>& args, std::string& error) {
    Metrics metrics;
    for (size_t i = 0; i < args.size(); ++i) {
        if (auto value = optionValue(args, i, "--density")) {
            float density = 0.0f;
            // Written as a negated comparison so that NaN, which from_chars can read, is refused
            // too.
            if (!parseWhole(*value, density) || !(density > 0.0f)) {
                error = "--density needs a positive number, got \"" + std::string(*value) + "\"";
                return std::nullopt;
            }
            metrics.density = density;
        } else if (auto size = optionValue(args, i, "--size")) {
            // The numbers go straight into metrics, yet a half-read size never reaches the caller,
            // since failure returns no metrics. When an option is repeated, the last one wins.
            if (!parseSize(*size, metrics.screenWidth, metrics.screenHeight)) {
                error = "--size needs WIDTHxHEIGHT in pixels, got \"" + std::string(*size) + "\"";
                return std::nullopt;
            }
        }
    }
    return metrics;
}

void DesktopHostBridge::showPopupReview() {
    engine::ServiceCallLog& calls = engine::ServiceCallLog::instance();
    if (calls.isOn()) calls.note("review prompt");
    ++reviewRequests_;
    std::puts("host: review prompt requested");
    // Flushed at once, so a program reading stdout through a pipe sees the line without waiting
    // for the buffer to fill.
    std::fflush(stdout);
}

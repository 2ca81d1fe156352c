// The record of what the program asks of the services a player hears and feels: while it is on
// (the headless host turns it on), the audio player, the device and the host's own services write
// down every call made into them, one line a call, stamped with the time of the clock that paces
// the frames. It records the calls, not the mixer's output, so on a virtual clock it is the same
// on every machine. Off, nothing is recorded and no text is built.
//
// A call reads like "effect \"send_message.mp3\" volume=0.8": a word or two naming the service
// call, then its arguments, texts in double quotes (escaped as in the tree dump) and numbers with
// at most two decimals. lineOf() puts the time in front: "t=12.350 effect ...".
#pragma once

#include <string>
#include <vector>

namespace engine {

class Clock;

struct ServiceCall {
    double time = 0;   // the clock's time when the call was made, in seconds
    std::string what;  // the call and its arguments
};

class ServiceCallLog {
  public:
    static ServiceCallLog& instance();

    // Starts a fresh record stamped from `clock` (not owned: stop() before it goes).
    void start(const Clock& clock);
    void stop();
    bool isOn() const { return clock_ != nullptr; }

    // Records one call at the clock's present time; nothing while off.
    void note(std::string what);
    // The calls recorded since the previous take (or the start), oldest first.
    std::vector<ServiceCall> takeUnread();

    // "t=SECONDS WHAT", the seconds with three decimals.
    static std::string lineOf(const ServiceCall& call);

  private:
    const Clock* clock_ = nullptr;
    std::vector<ServiceCall> unread_;
};

}  // namespace engine

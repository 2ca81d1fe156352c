// Findings of the content-pack checker: one line per problem, "file:row: message", where file
// is the pack-relative name and row the CSV row index (0 is the header; 0 also for a whole file).
// Notices are kept apart: what works as the game means it but an author may not expect (a talk
// text the player scrolls to read whole); they never make a pack unclean.
#pragma once

#include <string>
#include <vector>

namespace check {

struct Finding {
    std::string file;
    int row = 0;
    std::string message;

    std::string line() const { return file + ":" + std::to_string(row) + ": " + message; }
};

class Report {
  public:
    void add(std::string file, int row, std::string message) {
        findings_.push_back({std::move(file), row, std::move(message)});
    }
    const std::vector<Finding>& findings() const { return findings_; }
    bool clean() const { return findings_.empty(); }

    void notice(std::string file, int row, std::string message) {
        notices_.push_back({std::move(file), row, "notice: " + std::move(message)});
    }
    const std::vector<Finding>& notices() const { return notices_; }

  private:
    std::vector<Finding> findings_;
    std::vector<Finding> notices_;
};

}  // namespace check

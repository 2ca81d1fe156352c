// Findings of the content-pack checker: one line per problem, "file:row: message", where file
// is the pack-relative name and row the CSV row index (0 is the header; 0 also for a whole file).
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

  private:
    std::vector<Finding> findings_;
};

}  // namespace check

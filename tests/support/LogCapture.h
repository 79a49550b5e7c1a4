#pragma once
// Collects what the game logs while a test runs, to check the messages that
// name a bad value or a bad file.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LogCapture {
 public:
  struct Line {
    spdlog::level::level_enum Level;
    std::string Text;
  };

  LogCapture() : mSink(std::make_shared<Sink>()) { spdlog::default_logger()->sinks().push_back(mSink); }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), mSink), sinks.end());
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines at level or above.
  std::vector<std::string> AtLeast(spdlog::level::level_enum level) const {
    std::vector<std::string> out;
    for (const Line& l : mSink->Lines)
      if (l.Level >= level) out.push_back(l.Text);
    return out;
  }
  std::vector<std::string> Warnings() const { return AtLeast(spdlog::level::warn); }
  std::vector<std::string> Errors() const { return AtLeast(spdlog::level::err); }
  void Clear() { mSink->Lines.clear(); }

 private:
  struct Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> Lines;
    void sink_it_(const spdlog::details::log_msg& msg) override {
      Lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> mSink;
};

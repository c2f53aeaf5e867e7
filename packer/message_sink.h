#pragma once
// Where the archive writer's messages go: the form shows them in an
// information box, tests collect them.
#include <string>

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const std::string& text) = 0;
};

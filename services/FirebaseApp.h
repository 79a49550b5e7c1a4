#pragma once
// The analytics and crash SDK's app object: it exists once the SDK's
// dependency check has succeeded.
#include <string>

struct FirebaseApp {
  std::string Name = "[DEFAULT]";

  static const FirebaseApp& DefaultInstance() {
    static const FirebaseApp app;
    return app;
  }
};

// The remote-configuration value parsers: whatever text the server (or a
// --set, or a hand-edited remote_config.json) holds, a parse either fails or
// gives a value that prints and parses back to itself. The same text as a
// whole file goes through the store's loader, which must keep every value it
// accepts readable.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzSetup.h"
#include "platform/config/RemoteConfigStore.h"

using engine::RemoteConfigStore;

namespace {

bool Blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

void CheckScalars(std::string_view text) {
  if (const auto i = RemoteConfigStore::ParseInt(text)) {
    const std::string printed = std::to_string(*i);
    FUZZ_CHECK(RemoteConfigStore::ParseInt(printed) == *i);
  }
  if (const auto f = RemoteConfigStore::ParseFloat(text)) {
    // NaN and infinities never come out: they would poison every sum.
    FUZZ_CHECK(std::isfinite(*f));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, *f);
    FUZZ_CHECK(r.ec == std::errc());
    FUZZ_CHECK(RemoteConfigStore::ParseFloat(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))) == *f);
  }
  if (const auto b = RemoteConfigStore::ParseBool(text)) {
    const std::string_view t = Trimmed(text);
    FUZZ_CHECK(t.size() == (*b ? 4u : 5u));
  }
  std::string key, value, error;
  if (RemoteConfigStore::ParseAssignment(text, key, value, error)) {
    FUZZ_CHECK(!key.empty());
    FUZZ_CHECK(key.find('=') == std::string::npos);
  } else {
    FUZZ_CHECK(!error.empty());
  }
}

void CheckFile(std::string_view text) {
  // One file per process, rewritten for every input.
  static const std::string path = "/tmp/cashpress-fuzz-remote-config-" + std::to_string(getpid()) + ".json";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  RemoteConfigStore store;
  store.Set("ForwardSpeed", "4.5");
  const bool applied = store.LoadFile(path, true);
  // A file that was refused leaves what was there before.
  if (!applied) FUZZ_CHECK(store.HasKey("ForwardSpeed") && store.GetFloat("ForwardSpeed", 0.0f) == 4.5f);
  // Whatever was kept reads through every typed getter without harm.
  const float speed = store.GetFloat("ForwardSpeed", 1.0f);
  FUZZ_CHECK(std::isfinite(speed));
  (void)store.GetInt("ForwardSpeed", 0);
  (void)store.GetBool("ForwardSpeed", false);
  (void)store.GetString("ForwardSpeed", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogsOnce();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckScalars(text);
  CheckFile(text);
  return 0;
}

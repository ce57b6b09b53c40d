// While alive, keeps ALSA's own error printing off stderr (its library writes
// several lines for every failed device probe); the kit reports the one reason
// itself. Does nothing where ALSA is not installed, and nothing on Windows.
#pragma once

class QuietAlsa {
  public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    [[maybe_unused]] void* library_ = nullptr;
};

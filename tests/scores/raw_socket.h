// A plain TCP connection to the test server, for requests no HTTP client
// would send: headers that never end, bodies that stop halfway.
#pragma once

#include <string>

class RawConnection {
  public:
    explicit RawConnection(int port);
    ~RawConnection();
    bool Send(const std::string& bytes);
    // Everything the server sends until it closes the connection, waiting at
    // most `patienceMs` (then `closed` is false).
    std::string ReadUntilClosed(int patienceMs, bool& closed);

  private:
    int fd_ = -1;
};

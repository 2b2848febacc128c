// A loopback port held bound but not listening: every connect to it is
// refused at once, and nothing else can listen on it meanwhile. Where tests
// point the Live bridge when no Live may answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

class ClosedPort
{
public:
    ClosedPort()
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t size = sizeof (address);
        fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::bind (fd, reinterpret_cast<sockaddr*> (&address), size) != 0
            || ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &size) != 0)
            throw std::runtime_error ("no loopback port to hold");
        number = ntohs (address.sin_port);
    }

    ~ClosedPort() { ::close (fd); }

    int port() const noexcept { return number; }

private:
    int fd = -1;
    int number = 0;

    ClosedPort (const ClosedPort&) = delete;
    ClosedPort& operator= (const ClosedPort&) = delete;
};

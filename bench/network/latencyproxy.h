#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A TCP proxy on a loopback ephemeral port in front of one server that delays every chunk by a fixed
// one-way time in each direction, as a network that far away would. It counts the connections it
// was asked for and the HTTP requests that went through, each with its monotonic time stamp (the
// clock of bench/support/timedclient), so a benchmark can count them between two marks.
//
//   LatencyProxy proxy("127.0.0.1", server.port(), std::chrono::milliseconds(25));
//   ... client connects to proxy.port() ...
//   proxy.connectionsBetween(a, b), proxy.requestsBetween(a, b)
class LatencyProxy
{
public:
    LatencyProxy(std::string targetHost, int targetPort, std::chrono::milliseconds oneWay);
    ~LatencyProxy();
    LatencyProxy(const LatencyProxy &) = delete;
    LatencyProxy &operator=(const LatencyProxy &) = delete;

    int port() const { return m_port; }
    bool isListening() const { return m_listener >= 0; }

    struct Request
    {
        int64_t ns;       // when its first byte reached the proxy
        std::string line; // "POST /datasnap/rest/TServerMethods1/%22SepetVer2%22"
        int connection;   // which connection carried it, from 1
    };
    std::vector<int64_t> connections() const;
    std::vector<Request> requests() const;
    int connectionsBetween(int64_t fromNs, int64_t toNs) const;
    int requestsBetween(int64_t fromNs, int64_t toNs) const;

private:
    struct Pipe;
    struct RequestScan
    {
        std::string head;
        size_t bodyLeft = 0;
    };
    void acceptLoop();
    void relay(int from, int to, int64_t notBeforeNs, bool upstream, int connection);
    void countRequests(RequestScan &scan, const char *data, size_t size, int connection, int64_t ns);

    std::string m_targetHost;
    int m_targetPort;
    std::chrono::milliseconds m_oneWay;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::vector<int64_t> m_connections;
    std::vector<Request> m_requests;
    std::vector<std::thread> m_threads;
    std::vector<int> m_sockets;
};

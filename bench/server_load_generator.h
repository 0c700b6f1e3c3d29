#pragma once

// A load generator of our own for the sync server: simulated devices, a few
// connections, requests signed the way the vault signs them.

#include <cstdint>
#include <string>
#include <vector>

struct LoadAccount
{
    std::string token;
    std::vector<std::string> devices;
    int recordsCreated = 0; // distinct uuids sent so far
};

struct LoadDevice
{
    LoadAccount *account = nullptr;
    std::string id;
    std::string mark = "1970-01-01T00:00:00.000Z";
    std::vector<std::string> own; // uuids this device created
};

struct LoadResult
{
    int syncs = 0;
    int failures = 0;
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
};

class LoadGenerator
{
public:
    // Connection i goes to ports[i % ports.size()]: several instances
    // behind one imagined load balancer.
    LoadGenerator(std::string host, std::vector<int> ports, int connections);

    // Signed POST of one registration per device; false on any failure.
    bool registerAll(std::vector<LoadAccount> &accounts);
    // One untimed first sync per device, so every device holds a mark.
    // The generator keeps the devices' marks: use it with one account set.
    bool warmUp(std::vector<LoadAccount> &accounts);
    // `syncs` requests spread over all devices round-robin, each sending one
    // to five changed records and taking the reply's changes and mark.
    LoadResult run(std::vector<LoadAccount> &accounts, int syncs);
    // How many password records a fresh device of `account` receives.
    int countStored(const LoadAccount &account);

private:
    std::vector<LoadDevice> m_devices; // built on the first run, kept across runs
    std::string m_host;
    std::vector<int> m_ports;
    int m_connections;
};

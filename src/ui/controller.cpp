// The companion controller link over SDL2_net: the listening socket, the
// announcement, the probe and its answer.
#include "ui/controller.h"

#include <SDL_net.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/config.h"
#include "base/debug_log.h"
#include "base/platform.h"

// Runs a small UDP link with a companion app: openPort finds the machine's own address, binds the
// listening socket and sends one announcement. poll_controller then takes waiting datagrams one
// per call, hands their text to the caller, and answers a probe once controller_probe_allowed
// agrees. Announcement and answer both go out through send_datagram, which uses a socket of its
// own and not the listening one. The cached own address is shared by opening, announcing and
// polling, so it is cleared whenever the link is opened or closed.
ControllerDatagram last_controller_datagram{};
int controller_datagrams_sent = 0;

namespace {

// Both pointers are set while port_open is true and null otherwise; polling relies on this and
// tests only the flag.
UDPsocket listening = nullptr;
UDPpacket* received = nullptr;
bool port_open = false;
bool net_started = false;
char own_address[51] = "";
char receive_buffer[64];

uint32_t host_order(const IPaddress& a) { return SDLNet_Read32(&a.host); }

// The address the tests give the link in place of the machine's own:
// loopback only.
uint32_t test_link_host() {
    const char* text = test_seam("KSM_TEST_LINK_HOST");
    if (text == nullptr) return 0;
    unsigned a, b, c, d;
    char rest;
    if (std::sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4 || a != 127 || b > 255 || c > 255 ||
        d > 255)
        return 0;
    return a << 24 | b << 16 | c << 8 | d;
}

// Every datagram leaves here: `text` zero-padded to 35 bytes (the last byte
// always zero), from a fresh socket to (host, port).
bool send_datagram(uint32_t host, int port, const char* text) {
    ControllerDatagram d{};
    d.host = host;
    d.port = port;
    copy_text(reinterpret_cast<char*>(d.data), sizeof d.data, text);
    // Port 0 lets the system pick a free local port, so the receiver sees a sender port other than
    // the listening one.
    UDPsocket out = SDLNet_UDP_Open(0);
    if (out == nullptr) {
        std::printf("socket null!!\n");
        return false;
    }
    UDPpacket* packet = SDLNet_AllocPacket(255);
    if (packet == nullptr) {
        std::printf("out null!!\n");
        SDLNet_UDP_Close(out);
        return false;
    }
    std::memcpy(packet->data, d.data, sizeof d.data);
    // The full 35 bytes go out however short the text is; the zeroed rest serves as padding.
    packet->len = CONTROLLER_DATAGRAM_BYTES;
    SDLNet_Write32(host, &packet->address.host);
    SDLNet_Write16(Uint16(port), &packet->address.port);
    // Channel -1 sends to the address held in the packet itself, and the result counts the
    // destinations reached, so 1 is success.
    const bool sent = SDLNet_UDP_Send(out, -1, packet) == 1;
    SDLNet_FreePacket(packet);
    SDLNet_UDP_Close(out);
    // Recorded even when the send failed, but not when the socket or packet could not be made.
    last_controller_datagram = d;
    ++controller_datagrams_sent;
    return sent;
}

// The answer to a probe, to the address and port it came from.
bool answer_controller_probe(uint32_t host, int port) { return send_datagram(host, port, CONTROLLER_ANSWER); }

bool start_net() {
    if (net_started) return true;
    net_started = SDLNet_Init() == 0;
    return net_started;
}

bool open_controller_socket(int port) {
    listening = SDLNet_UDP_Open(Uint16(port));
    if (listening == nullptr) {
        std::printf("Failed to open port : %d\n", port);
        return false;
    }
    received = SDLNet_AllocPacket(64);
    if (received == nullptr) {
        SDLNet_UDP_Close(listening);
        listening = nullptr;
        return false;
    }
    port_open = true;
    return true;
}

// One probe that was allowed: its source and the millisecond tick at which it was counted.
struct RecentAnswer {
    uint32_t host;
    uint32_t at;
};
RecentAnswer recent[16];
int recent_count = 0;

}  // namespace

// ------------------------------------------------------------ addresses

bool is_private_address(uint32_t a) {
    const uint32_t first = a >> 24, second = a >> 16 & 0xFF;
    return first == 10 || (first == 172 && second >= 16 && second <= 31) || (first == 192 && second == 168);
}

std::string dotted_address(uint32_t a) {
    char text[20];
    format_text(text, sizeof text, "%u.%u.%u.%u", a >> 24, a >> 16 & 0xFF, a >> 8 & 0xFF, a & 0xFF);
    return text;
}

std::string choose_lan_address(const std::vector<uint32_t>& addresses) {
    std::string chosen;
    for (size_t i = 0; i < addresses.size() && i < 5; ++i)
        if (is_private_address(addresses[i])) chosen = dotted_address(addresses[i]);
    return chosen;
}

std::string broadcast_address_of(const char* own) {
    const char* dot = own ? std::strrchr(own, '.') : nullptr;
    if (dot == nullptr) return "";
    return std::string(own, size_t(dot - own) + 1) + "255";
}

const char* own_lan_address() {
    // Any non-empty text counts as cached, "NOT FOUND" included; an empty result is looked up
    // again on the next call.
    if (own_address[0] != 0) return own_address;
    if (const uint32_t test = test_link_host()) {
        copy_text(own_address, dotted_address(test).c_str());
        return own_address;
    }
    if (!start_net()) return own_address;
    IPaddress list[5];
    const int n = SDLNet_GetLocalAddresses(list, 5);
    std::vector<uint32_t> addresses;
    for (int i = 0; i < n; ++i) addresses.push_back(host_order(list[i]));
    copy_text(own_address, choose_lan_address(addresses).c_str());
    return own_address;
}

bool is_controller_probe(const char* text) { return text != nullptr && std::strcmp(text, CONTROLLER_PROBE) == 0; }

int controller_listening_port() {
    if (controller_port == 0) return CONTROLLER_PORT_DEFAULT;
    if (controller_port < 1 || controller_port > 65535) {
        char line[80];
        format_text(line, sizeof line, "KSM_CONTROLLER_PORT %d is no port: %d is used", int(controller_port),
                    CONTROLLER_PORT_DEFAULT);
        init_log_line(line);
        return CONTROLLER_PORT_DEFAULT;
    }
    return controller_port;
}

// ------------------------------------------------------------ the probe

// Test seam: the probes counted so far are forgotten.
void reset_controller_probe_limits() { recent_count = 0; }

bool controller_probe_allowed(uint32_t own, uint32_t from, int port, uint32_t now_ms) {
    if (port <= 0 || port > 65535) return false;
    const uint32_t last = from & 0xFF;
    if (last == 255 || last == 0) return false;  // a broadcast or network address
    const bool loopback = from >> 24 == 127;
    // An own address of 0 means unknown, which leaves loopback as the only accepted source.
    const bool own_net = own != 0 && (from & 0xFFFFFF00u) == (own & 0xFFFFFF00u);
    if (!loopback && !own_net) return false;
    // Forget what is a second old, then: once a second per source, ten in all.
    int kept = 0;
    // The unsigned difference stays right when the tick counter wraps: an entry at 0xFFFFFF00 seen
    // at 0x00000100 is 512 ms old and is kept. Compacting in place works because kept never passes
    // i.
    for (int i = 0; i < recent_count; ++i)
        if (now_ms - recent[i].at < 1000) recent[kept++] = recent[i];
    recent_count = kept;
    if (recent_count >= 10) return false;
    for (int i = 0; i < recent_count; ++i)
        if (recent[i].host == from) return false;
    // Refused probes are not stored, so a source that keeps asking still gets its next answer a
    // second after the last one. The limit of ten keeps the index within the array.
    recent[recent_count++] = {from, now_ms};
    return true;
}

// ------------------------------------------------------------ the link

bool controller_link_open() { return port_open; }

void openPort() {
    if (!controller_enabled || port_open) return;
    if (!start_net()) {
        init_log_line("openPort() result 0");
        return;
    }
    const int port = controller_listening_port();
    // Must come before own_lan_address below, or an older cached text would be logged and used.
    own_address[0] = 0;
    char line[120];
    format_text(line, sizeof line, "Oma IP-osoite on : %s portti %d", own_lan_address(), port);
    init_log_line(line);
    const bool opened = open_controller_socket(port);
    format_text(line, sizeof line, "openPort() result %d", opened ? 1 : 0);
    init_log_line(line);
    // This text has no dot, so broadcast_address_of gives "" and the announcement that follows
    // sends nothing.
    if (!opened) copy_text(own_address, "NOT FOUND");
    announce_controller_link();
}

void close_controller_link() {
    if (received) SDLNet_FreePacket(received);
    if (listening) SDLNet_UDP_Close(listening);
    received = nullptr;
    listening = nullptr;
    port_open = false;
    receive_buffer[0] = 0;
    own_address[0] = 0;  // a re-open asks again
}

void announce_controller_link() {
    const std::string broadcast = broadcast_address_of(own_lan_address());
    if (broadcast.empty()) return;  // no private address: nowhere to announce
    char text[CONTROLLER_DATAGRAM_BYTES + 1];
    format_text(text, sizeof text, "!!Kesmorra listening to : %d", controller_listening_port());
    // With a test address set, the announcement goes to that loopback host instead of the
    // broadcast address.
    uint32_t target = test_link_host();
    if (target == 0) {
        IPaddress resolved;
        if (!start_net() || SDLNet_ResolveHost(&resolved, broadcast.c_str(), CONTROLLER_ANNOUNCE_PORT) != 0) return;
        target = host_order(resolved);
    }
    send_datagram(target, CONTROLLER_ANNOUNCE_PORT, text);
}

const char* poll_controller() {
    // The caller gets this same buffer each time, so a text must be used before the next poll.
    std::memset(receive_buffer, 0, sizeof receive_buffer);
    if (!port_open) return receive_buffer;
    if (SDLNet_UDP_Recv(listening, received) != 1) return receive_buffer;
    // At most 63 bytes are copied, so the cleared last byte always ends the string.
    const int n = received->len < 63 ? received->len : 63;
    if (n > 0) std::memcpy(receive_buffer, received->data, size_t(n));
    if (is_controller_probe(receive_buffer)) {
        const uint32_t from = host_order(received->address);
        const int port = SDLNet_Read16(&received->address.port);
        const uint32_t own = test_link_host() ? test_link_host() : 0;
        // Stays 0 when the own address text is not four numbers.
        uint32_t own_host = own;
        if (own_host == 0) {
            unsigned a, b, c, d;
            if (std::sscanf(own_lan_address(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4)
                own_host = a << 24 | b << 16 | c << 8 | d;
        }
        // The probe is counted before the answer is sent, so a failed send still uses up that
        // source's turn for the second.
        if (controller_probe_allowed(own_host, from, port, SDL_GetTicks())) answer_controller_probe(from, port);
    }
    return receive_buffer;
}

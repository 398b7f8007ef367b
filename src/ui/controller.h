// The companion controller link: a UDP port on which a companion app of the
// local network sends key tokens; the game announces itself to the
// network's broadcast address and answers the app's probe. The link stays
// closed unless KSM_CONTROLLER is "YES".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int CONTROLLER_PORT_DEFAULT = 8013;
constexpr int CONTROLLER_ANNOUNCE_PORT = 8012;
constexpr int CONTROLLER_DATAGRAM_BYTES = 35;
constexpr const char* CONTROLLER_PROBE = "KUULEEKO KSM?";
constexpr const char* CONTROLLER_ANSWER = "HYVIN KUULUU";

// True once the link's listening port is open.
bool controller_link_open();
// Opens the link (start-up, and the set-up screen when it is switched on):
// nothing while KSM_CONTROLLER is not "YES".
void openPort();
// Closes the link (the set-up screen, when it was switched off).
void close_controller_link();
// Text received since the last call, "" when nothing arrived. A probe is
// answered and still returned.
const char* poll_controller();
// Sends the announcement to the local network (nothing without a private
// address of the machine's own).
void announce_controller_link();
// The machine's own address text: the last private one of the first five
// the system gives ("" with none; "NOT FOUND" after a failed open).
const char* own_lan_address();
// True for the probe's text: it is no key for the input side.
bool is_controller_probe(const char* text);

// The listening port: KSM_CONTROLLER_PORT when set, else 8013; a value
// outside 1..65535 gives 8013.
int controller_listening_port();
// Addresses are host order (a.b.c.d = a << 24 | ...).
bool is_private_address(uint32_t address);
// The last private address of the list as dotted text, "" with none.
std::string choose_lan_address(const std::vector<uint32_t>& addresses);
std::string dotted_address(uint32_t address);
// The own address with its last number made 255 ("" without a ".").
std::string broadcast_address_of(const char* own);
// Whether a probe from (from, port) is answered at `now_ms`: only from
// loopback or the own /24, never a broadcast address or port 0, at most once
// a second per source and ten a second in all. Counts an answer given.
bool controller_probe_allowed(uint32_t own, uint32_t from, int port, uint32_t now_ms);
void reset_controller_probe_limits();

// Every datagram the link sends, as the one send function saw it last (for
// tests and the log): its target and its bytes.
struct ControllerDatagram {
    uint32_t host;  // host order
    int port;
    uint8_t data[CONTROLLER_DATAGRAM_BYTES];
};
extern ControllerDatagram last_controller_datagram;
extern int controller_datagrams_sent;

// The companion controller link: the address it takes for its own, which
// probes it answers, and the link itself on loopback (port 18013).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_net.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/config.h"
#include "support/kept_globals.h"
#include "support/play_folder.h"
#include "ui/controller.h"
#include "ui/input.h"

namespace {

constexpr uint32_t ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

TEST(ControllerAddress, TheLastPrivateAddressOfTheFirstFiveIsTaken) {
    struct Case {
        std::vector<uint32_t> addresses;
        const char* own;
        const char* broadcast;
    } cases[] = {
        {{ip(192, 168, 1, 20), ip(10, 0, 0, 5)}, "10.0.0.5", "10.0.0.255"},
        {{ip(10, 0, 0, 5), ip(192, 168, 1, 20)}, "192.168.1.20", "192.168.1.255"},
        {{ip(172, 32, 0, 1)}, "", ""},
        {{ip(172, 31, 0, 1), ip(172, 32, 0, 1), ip(127, 0, 0, 1), ip(203, 0, 113, 9)}, "172.31.0.1", "172.31.0.255"},
        {{ip(172, 15, 255, 1), ip(172, 16, 0, 1)}, "172.16.0.1", "172.16.0.255"},
        // Only five are asked for: a sixth is never seen.
        {{ip(10, 1, 1, 1), ip(1, 1, 1, 1), ip(1, 1, 1, 2), ip(1, 1, 1, 3), ip(1, 1, 1, 4), ip(10, 9, 9, 9)},
         "10.1.1.1", "10.1.1.255"},
    };
    for (const Case& c : cases) {
        const std::string own = choose_lan_address(c.addresses);
        EXPECT_EQ(own, c.own);
        EXPECT_EQ(broadcast_address_of(own.c_str()), c.broadcast) << own;
    }
}

TEST(ControllerProbe, OnlyNearbySendersAreAnsweredAndNotTooOften) {
    reset_controller_probe_limits();
    const uint32_t own = ip(192, 168, 1, 20);
    struct Case {
        uint32_t from;
        int port;
        bool answered;
    } cases[] = {
        {ip(127, 0, 0, 1), 40000, true},
        {ip(192, 168, 1, 7), 40000, true},
        {ip(192, 168, 1, 7), 40001, false},   // the same source again within the second
        {ip(192, 168, 2, 7), 40000, false},   // another network
        {ip(203, 0, 113, 9), 40000, false},   // a third host far off
        {ip(192, 168, 1, 255), 40000, false}, // the broadcast address
        {ip(192, 168, 1, 8), 0, false},       // port 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(controller_probe_allowed(own, c.from, c.port, 1000), c.answered)
            << dotted_address(c.from) << ":" << c.port;
    // Ten answers in a second at the most: two so far, eight more, then no.
    for (uint32_t d = 30; d < 38; ++d) EXPECT_TRUE(controller_probe_allowed(own, ip(192, 168, 1, d), 5000, 1500));
    EXPECT_FALSE(controller_probe_allowed(own, ip(192, 168, 1, 99), 5000, 1600));
    // A second later every source may ask again.
    EXPECT_TRUE(controller_probe_allowed(own, ip(192, 168, 1, 99), 5000, 2700));
    EXPECT_TRUE(controller_probe_allowed(own, ip(192, 168, 1, 7), 40000, 2700));
    reset_controller_probe_limits();
}

class ControllerLink : public ::testing::Test {
protected:
    void SetUp() override {
        SDLNet_Init();
        setenv("KSM_TEST_LINK_HOST", "127.0.0.1", 1);
        reset_controller_probe_limits();
    }
    void TearDown() override {
        close_controller_link();
        unsetenv("KSM_TEST_LINK_HOST");
        reset_controller_probe_limits();
        SDLNet_Quit();
    }
    // What the link gives in a second at the most.
    static std::string poll_for_a_while() {
        for (int i = 0; i < 100; ++i) {
            const char* text = poll_controller();
            if (text[0]) return text;
            SDL_Delay(10);
        }
        return "";
    }
    PlayFolder folder{false};
    KeptGlobals kept{controller_enabled, controller_port, last_controller_datagram, controller_datagrams_sent};
};

TEST_F(ControllerLink, OpensOnItsPortAnnouncesAndAnswersAProbe) {
    controller_enabled = 1;
    controller_port = 18013;
    openPort();
    ASSERT_TRUE(controller_link_open());
    const std::string log = folder.read("init_log.txt");
    EXPECT_NE(log.find("Oma IP-osoite on : 127.0.0.1 portti 18013"), std::string::npos) << log;
    EXPECT_NE(log.find("openPort() result 1"), std::string::npos) << log;
    // The announcement: to the test host's port 8012, the text and zeros to 35 bytes.
    EXPECT_EQ(dotted_address(last_controller_datagram.host), "127.0.0.1");
    EXPECT_EQ(last_controller_datagram.port, 8012);
    uint8_t expected[35] = {};
    std::memcpy(expected, "!!Kesmorra listening to : 18013", 31);
    EXPECT_EQ(std::memcmp(last_controller_datagram.data, expected, 35), 0);

    UDPsocket app = SDLNet_UDP_Open(0);
    ASSERT_NE(app, nullptr);
    UDPpacket* packet = SDLNet_AllocPacket(64);
    ASSERT_NE(packet, nullptr);
    ASSERT_EQ(SDLNet_ResolveHost(&packet->address, "127.0.0.1", 18013), 0);
    std::memcpy(packet->data, "KUULEEKO KSM?", 13);
    packet->len = 13;
    ASSERT_EQ(SDLNet_UDP_Send(app, -1, packet), 1);
    EXPECT_EQ(poll_for_a_while(), "KUULEEKO KSM?");  // still handed on
    int got = 0;
    for (int i = 0; i < 100 && got == 0; ++i) {
        got = SDLNet_UDP_Recv(app, packet);
        if (got == 0) SDL_Delay(10);
    }
    ASSERT_EQ(got, 1);
    EXPECT_EQ(packet->len, 35);
    uint8_t answer[35] = {};
    std::memcpy(answer, "HYVIN KUULUU", 12);
    EXPECT_EQ(std::memcmp(packet->data, answer, 35), 0);

    // A key token comes through as it was sent; a probe is no key press.
    std::memcpy(packet->data, "[UP]", 4);
    packet->len = 4;
    ASSERT_EQ(SDLNet_ResolveHost(&packet->address, "127.0.0.1", 18013), 0);
    ASSERT_EQ(SDLNet_UDP_Send(app, -1, packet), 1);
    EXPECT_EQ(poll_for_a_while(), "[UP]");
    std::memcpy(packet->data, "KUULEEKO KSM?", 13);
    packet->len = 13;
    ASSERT_EQ(SDLNet_UDP_Send(app, -1, packet), 1);
    SDL_Delay(50);
    EXPECT_EQ(poll_key_nowait(), 0);

    SDLNet_FreePacket(packet);
    SDLNet_UDP_Close(app);
    // Closed, the port is free again and the link hears nothing.
    close_controller_link();
    EXPECT_FALSE(controller_link_open());
    EXPECT_STREQ(poll_controller(), "");
}

TEST_F(ControllerLink, SwitchedOffItBindsNoPort) {
    // A port of its own: the test that opens the link binds 18013 and
    // ctest may run it at the same moment in another process.
    controller_enabled = 0;
    controller_port = 18023;
    const int sent = controller_datagrams_sent;
    openPort();
    EXPECT_FALSE(controller_link_open());
    EXPECT_EQ(controller_datagrams_sent, sent);
    UDPsocket other = SDLNet_UDP_Open(18023);
    EXPECT_NE(other, nullptr);
    if (other) SDLNet_UDP_Close(other);
}

TEST_F(ControllerLink, APortOutOfRangeGivesTheDefaultWithALogLine) {
    struct Case {
        int setting, port;
    } cases[] = {{0, 8013}, {18013, 18013}, {70000, 8013}, {-5, 8013}, {65535, 65535}};
    for (const Case& c : cases) {
        controller_port = c.setting;
        EXPECT_EQ(controller_listening_port(), c.port) << c.setting;
    }
    EXPECT_NE(folder.read("init_log.txt").find("KSM_CONTROLLER_PORT 70000"), std::string::npos);
}

}  // namespace

// A crowded open village map: the player in the middle of a local map of
// open ground, up to 500 living creatures spread over the play area (six
// in ten animals: hares, wolves and elks in herds of six, three in ten
// people of one village, one in ten birds), and the rest of the 10,000
// map-object records tracks and blood marks here and there.
//
// Shared by the tests that replay the creatures' turns and by the
// benchmarks that time them (bench/ compiles this file too), so both see
// the one crowd. Nothing here needs the test framework. The caller stands
// in a play folder with the installation copied in.
#pragma once

// Lays the crowd out with `creatures` creatures (at most 500) and seeds the
// random numbers, so that the same call gives the same turns. With the
// village's herd, every other herd of hares is the village's sheep instead.
void lay_out_village_crowd(int creatures, bool village_herd = false);

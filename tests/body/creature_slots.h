// The creature slots the body tests put their animals and people in.
#pragma once

constexpr int WOLF = 5;
constexpr int PERSON = 7;

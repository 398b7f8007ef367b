// The ground of the map view, kept from one full redraw to the next.
//
// A full redraw of the map view lays its ground first: the terrain, what
// lies flat on it, its cover and slopes, the first pass of the tall terrain.
// While nothing in sight changes (minute after minute of a long task, or
// a rest) those passes lay the very same tiles as the time before, and
// laying them is most of the redraw's cost. Between begin_kept_ground and
// end_kept_ground the tile copies aimed at the target are held back and
// listed (copy_sprite hands them over); at the end, when the list is the
// one of the last two redraws and the tile textures are the ones they
// used, the part of the target that the list left then is laid back in
// one copy. Otherwise the copies are made, in their order, with the colour
// and alpha each had. Only the given part of the target is seen, and only
// it is laid back: outside it the target may hold other pixels than the
// copies would have left.
#pragma once

#include <SDL.h>

// Starts listing the tile copies aimed at `target` (the render target while
// they are made); a copy of them that fails when made is told to `failed`.
void begin_kept_ground(SDL_Texture* target, void (*failed)());
// Ends the listing: the ground is laid on the target, kept or made; `part`
// is what is seen of the target.
void end_kept_ground(const SDL_Rect& part);
// Called by the tile copy: true when the copy was taken into the list (it
// is made at the end). A copy aimed at another target while listing makes
// the listed ones at once, and ends the listing for this redraw.
bool hold_ground_copy(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, double angle);
// Drops the kept ground and its texture (the renderer's textures are going).
void forget_kept_ground();

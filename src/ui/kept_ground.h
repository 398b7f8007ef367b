// The ground of the map view, and the whole of its redraw, kept from one
// full redraw to the next.
//
// A full redraw of the map view clears the part seen and lays its ground
// first: the terrain, what lies flat on it, its cover and slopes, the first
// pass of the tall terrain. While nothing in sight changes (minute after
// minute of a long task, or a rest) those passes lay the very same tiles as
// the time before, and laying them is most of the redraw's cost. Between
// begin_kept_ground and end_kept_ground the tile copies aimed at the target
// are held back and listed (copy_sprite hands them over); at the end, when
// the list is the one of the last two redraws and the tile textures are the
// ones they used, the part of the target that the list left then is laid
// back in one copy. Otherwise the clear and the copies are made, in their
// order, with the colour and alpha each had. Only the given part of the
// target is seen, and only it is laid back: outside it the target may hold
// other pixels than the copies would have left.
//
// A redraw may list the rest of its copies too (the creatures, the tall
// terrain's second pass, the weather, the player), up to end_kept_frame:
// when the clear, the ground and the rest are those of the last redraw and
// nothing else has drawn on the target since (note_kept_target_drawn), the
// target already shows the redraw and nothing is drawn at all.
#pragma once

#include <SDL.h>

// Starts listing the tile copies aimed at `target` (the render target while
// they are made), after a clear of its part `clear` to opaque black; a copy
// of them that fails when made is told to `failed`.
void begin_kept_ground(SDL_Texture* target, void (*failed)(), const SDL_Rect& clear);
// Ends the ground's listing: the ground is laid on the target, kept or made
// (or, when it is the last redraw's, waits for the rest); `part` is what is
// seen of the target. The copies after it are listed on up to
// end_kept_frame.
void end_kept_ground(const SDL_Rect& part);
// Ends the redraw: what it listed is laid on the target, unless the target
// shows it already.
void end_kept_frame();
// Called by the tile copy: true when the copy was taken into the list (it
// is made at the end). A copy aimed at another target while listing makes
// the listed ones at once, and ends the listing for this redraw.
bool hold_ground_copy(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, double angle);
// Something is about to be drawn on the render target other than by a
// listed copy: a listing on it makes what it holds at once, and the last
// redraw no longer stands there.
void note_kept_target_drawn();
// Counts each drawing on a texture made here or told with
// note_kept_target_drawn: while the count stands, a texture drawn on only
// so (the map's base texture) holds the pixels it held.
uint32_t kept_target_draws();
// The target is about to be read (composed into another texture or laid on
// the window): a listing makes what it holds at once.
void make_kept_copies();
// Drops the kept ground and its texture (the renderer's textures are going).
void forget_kept_ground();

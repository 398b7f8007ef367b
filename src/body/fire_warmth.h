// How warm a fire or the remains of one still are: the minutes a fire
// place has burnt, the warmth of its site, and whether a warm enough fire
// is near a square. The sleep, cooking and work tasks ask these.
#pragma once

// The minutes the fire or fire site of Data record `index` has burnt: a
// burning fire the minutes since it was lit and what the place burnt
// before; a fire site keeps its total. 0 for any other record.
int fire_burn_minutes(int index);
// The warmth (0..100) of the fire site at the square; mode 1 also counts a
// burning fire there when there is no site. A fire lit more than 45 minutes
// ahead of the clock gives 0.
int fire_site_warmth(int x, int y, int mode);
// Over the square and the eight around it, the warmest fire or site: 1 when
// it reaches `minimum`, -1 when none gives any warmth, else 0.
int fire_nearby(int x, int y, int minimum);

// How fit a chosen item is as the tool a requirement line rates it by (the
// line's rating type): the fitness in percent, the words the player is told,
// the rating of a task's tools into the share of the work's time they take
// and the best grade the product can reach, and the comparison that the
// automatic choice of items makes.
#pragma once

struct ObjectRecord;

// 5..100: how well the item serves as a tool of the rating type (0: any
// item, 100).
int tool_fitness(int rating_type, const ObjectRecord& record);
// "a very unhandy", "an awkward", "a tolerable", "a satisfactory", "the
// right" by fitness class 1..5 (fitness / 20 rounded up, at least 1).
int tool_fitness_class(int fitness);
const char* tool_fitness_word(int fitness_class);

// The rating of the task's tools (the found items of its lines that are not
// used up): for the player (-1) each is told (once among the last ten like
// it); the use percent (5..120) is answered and the tool limit set; anyone
// else 100 and 5.
int rate_tools(int who);
// The results of the last rating: the use percent and the tool limit.
extern int tool_use_percent;
extern int tool_quality_limit;
// The work tasks' name of the rating: the use percent, 100 for a creature.
inline int task_tool_suitability(int worker) { return rate_tools(worker); }
// The average fitness of the found items of the rated lines (40 for a line
// without one); 100 when no line is rated.
int average_tool_fitness();
// 1 when the candidate is better for the line than the best so far (then
// the best fitness and grade are updated): higher fitness, or equal fitness
// and a higher grade (3 when ungraded).
int paras_tarvike(const ObjectRecord& candidate, int row, int& best_fitness, int& best_grade);
// The grade of an item: 1..5, 3 when ungraded.
int item_grade(const ObjectRecord& record);

// The per-game reset: the results and the memory of the messages shown.
void reset_tool_rating();

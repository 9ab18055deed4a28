// json_report.h: the command line's JSON Lines report (--json): one object for the search as
// it starts, one for each reported level, one for the end of the run.
#pragma once

// Makes the run report to standard output as JSON Lines: sets the run's observer and puts the
// console in JSON mode. Called before the search begins.
void json_report_start();

// FormatDateTime with the display label's default pattern, against strftime
// and std::put_time, each starting from the same date-time value.
#include "pairs.h"

#include "rtl/datetime.h"

#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace bench {
namespace {

// Days from 30 December 1899, as the label holds dates: whole days and
// moments of the day, from 1899 to 2100.
const std::vector<double> DateTimes = {
    0.0,     45000.75, 36526.0, 44927.5, 1.25,     73050.999, 25569.0, 40000.123,
    12345.6, 50000.0,  30000.3, 45291.0, 45292.25, 60000.5,   18000.0, 47000.875,
};

// The value as the C library's broken-down time (UTC).
std::tm BrokenDown(double DateTime) {
  const auto Seconds = static_cast<std::time_t>(std::llround((DateTime - 25569.0) * 86400.0));
  std::tm Tm{};
  gmtime_r(&Seconds, &Tm);
  return Tm;
}

std::string Strftime(double DateTime) {
  const std::tm Tm = BrokenDown(DateTime);
  char Buf[64];
  const size_t N = std::strftime(Buf, sizeof Buf, "%b-%d, %Y", &Tm);
  return std::string(Buf, N);
}

std::string PutTime(double DateTime) {
  const std::tm Tm = BrokenDown(DateTime);
  std::ostringstream Out;
  Out << std::put_time(&Tm, "%b-%d, %Y");
  return Out.str();
}

std::string WriteOurs(double DateTime) { return rtl::FormatDateTime("mmm-dd, yyyy", DateTime); }

} // namespace

void RegisterDateTimeBenchmarks() {
  for (const double D : DateTimes)
    Check(WriteOurs(D) == Strftime(D) && WriteOurs(D) == PutTime(D),
          "every side writes " + std::to_string(D) + " as the same date");
  const std::string Case = "FormatDateTime(mmm-dd, yyyy)";
  Register(Case, Ours, [](benchmark::State& S) { Cycle(S, DateTimes, WriteOurs); });
  Register(Case, "strftime", [](benchmark::State& S) { Cycle(S, DateTimes, Strftime); });
  Register(Case, "put_time", [](benchmark::State& S) { Cycle(S, DateTimes, PutTime); });
}

} // namespace bench

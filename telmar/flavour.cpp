// The values of the core-group differences for TELMAR and MORVANEL.
#include "telmar/coregroup.hpp"

namespace telmar {

// The object is built on the first call and lives to the end of the program, so the reference kept
// in CoreContext stays valid. MISS can become 0 under this no_missing rule, which is why the MISS
// 0 attempt line is switched on as well.
const CoreGroupFlavour& telmar_flavour() {
  // The initializers must stay in the order of the struct's declaration, and a field left out
  // would silently become false, 0 or empty. Each page header must take its five items in the
  // order RNAME, CDATE, CTIME, TITLE, DNAME.
  static const CoreGroupFlavour f{
      .specimen_limit = 450,
      .resume_channel = 3,
      .covariance_header =
          "('1TELMAR FILE ',A30,64X,A9,1X,A8,/,' VARIANCE COVARIANCE MATRIX FOR ',A60,' FILE = ',A30)",
      .characteristic_header =
          "('1TELMAR FILE ',A30,64X,A9,1X,A8,/,' CHARACTERISTIC VARIANCES FOR ',A60,' FILE = ',A30)",
      .core_header =
          "('1TELMAR FILE ',A30,64X,A9,1X,A8,/,' THE CORE GROUP -- ',A60,'FILE = ',A30,/,"
          "' STANDARDIZED CONCENTRATION COORDINATES RELATIVE TO THE CENTROID OF THIS GROUP')",
      .miss1_line =
          "(' ATTEMPT AT GROUP FORMATION NUMBER',I2,'. SPECIMENS WITHOUT COMPLETE DATA WERE EXCLUDED FROM THE CORE GROUP',/,"
          "38X,'AVERAGE VALUES ENTERED FOR MISSING DATA IN EXCLUDED SPECIMENS.')",
      .has_miss0_line = true,
      .ident_heading = "('0',39X,'STANDARDIZED COORDINATES FOR ORIGINAL DATA',/,/,6X,14(A7,2X),/)",
      .no_missing = NoMissingRule::MissBecomesZero,
      .averages_whenever_no_pass = false,
  };
  return f;
}

// Both identifier headings give each variate nine columns, 7 + 2 in TELMAR and 8 + 1 here, so 14
// of them take 126 columns after the 6 blanks in either program. A change to one width needs the
// opposite change in the blanks.
const CoreGroupFlavour& morvanel_flavour() {
  static const CoreGroupFlavour f{
      .specimen_limit = 400,
      .resume_channel = 4,
      .covariance_header =
          "('1MORVANEL FILE ',A30,64X,A9,1X,A8,/,' VARIANCE COVARIANCE MATRIX FOR ',A60,' FILE = ',A30)",
      // "VARICES" is the page's own spelling.
      .characteristic_header =
          "('1MORVANEL FILE ',A30,64X,A9,1X,A8,/,' CHARACTERISTIC VARICES FOR ',A60,' FILE = ',A30)",
      .core_header =
          "('1MORVANEL FILE ',A30,64X,A9,1X,A8,/,' THE CORE GROUP -- ',A60,'FILE = ',A30,/,"
          "' STANDARDIZED CONCENTRATION COORDINATES RELATIVE TO THE CENTROID OF THIS GROUP')",
      .miss1_line =
          "(' ATTEMPT AT GROUP FORMATION NUMBER',I2,'. ONLY SPECIMENS WITH COMPLETE DATA WERE INCLUDED IN THE CORE GROUP',/,"
          "38X,'AVERAGE VALUES ENTERED FOR MISSING DATA IN EXCLUDED SPECIMENS.')",
      .has_miss0_line = false,
      // All eight characters of each identifier.
      .ident_heading = "('0',39X,'STANDARDIZED COORDINATES FOR ORIGINAL DATA',/,/,6X,14(A8,1X),/)",
      .no_missing = NoMissingRule::FourBecomesThree,
      .averages_whenever_no_pass = true,
  };
  return f;
}

}  // namespace telmar

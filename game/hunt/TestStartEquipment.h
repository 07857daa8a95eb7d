#pragma once

#include <string>

struct CareerRecord;

//! The equipment of a test start, so that equipment tests and benchmarks start equipped:
//! lists of integers separated by commas or blanks. Null or empty lists leave their fields
//! alone; a given pack list fills the 12 pack slots in order (the rest -1), the ammunition
//! list the 2 ammunition items (the rest -1), the scope list the scope entries from the first
//! rifle kind on (the rest 0). Pack and ammunition ids are -1 or above, scope entries 0..2.
//! On a list that is too long or holds anything else nothing changes and error says why.
bool ApplyTestEquipment(CareerRecord& career, const char* packIds, const char* ammoIds, const char* scopes,
                        std::string* error);

#pragma once

#include "props/qTerrainProp.h"

//! One record of the keyword registry: a keyword (up to 255 characters) and its creator.
//! A record without creator ends a table.
struct PropKeyword
{
    const char* keyword;
    PropCreator create;
};

//! This build's keyword registry, ended by a record without creator.
extern const PropKeyword kPropKeywords[];

//! The first record of the registry in use whose keyword equals word without regard to
//! case, or null.
const PropKeyword* FindPropKeyword(const char* word);

//! Makes table (ended by a record without creator) the registry that lookups use; null
//! returns to kPropKeywords. Tests put their own properties in this way.
void UsePropKeywords(const PropKeyword* table);

#pragma once

// Everything a table or record class needs: the two table bases, the row collections, the member
// description builder, the attributes and the table registry.
#include "framework/blueprint/reader/BlueprintByRow.h"
#include "framework/blueprint/reader/BlueprintCellException.h"
#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/BlueprintRegistry.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/FieldDontExistInBlueprint.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByCol.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "framework/blueprint/reader/InvalidDataException.h"
#include "framework/blueprint/types/RecordMembers.h"
#include "framework/utils/EnumMembers.h"

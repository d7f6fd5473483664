#pragma once
// Everything of both bulletins after the trader table: planet statistics,
// credits, fighters and the closing lines. Fills in the two totals of
// gameTotals; neither stream is flushed or closed.
void WriteGeneralSections();

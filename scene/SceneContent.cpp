// The game scene assembly is built in later steps.

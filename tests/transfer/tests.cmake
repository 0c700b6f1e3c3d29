# CSV import and export tests.

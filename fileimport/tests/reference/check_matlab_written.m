% Loads the list that the MAT writer exports (../data/matlab/written_list.mat,
% which the writer's test compares byte for byte) and prints what Octave sees.
% Its output is kept in ../data/matlab/written_list.octave.txt.
s = load('../data/matlab/written_list.mat');
printf('DATA %dx%d class %s, NaN at (2,1): %d\n', rows(s.DATA), columns(s.DATA), class(s.DATA), isnan(s.DATA(2,1)));
printf('OBSID1 %dx%d class %s: [%s] [%s] [%s]\n', rows(s.OBSID1), columns(s.OBSID1), class(s.OBSID1), s.OBSID1(1,:), s.OBSID1(2,:), s.OBSID1(3,:));
printf('VARID1 %dx%d class %s: %g %g\n', rows(s.VARID1), columns(s.VARID1), class(s.VARID1), s.VARID1(1), s.VARID1(2));

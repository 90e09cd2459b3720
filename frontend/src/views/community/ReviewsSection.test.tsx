import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as DashboardService from '../../bridge/generated/DashboardService';
import { Review, ReviewSubmission, ReviewSummary } from '../../bridge/generated/records';
import { ReviewsSection } from './ReviewsSection';

vi.mock('../../bridge/generated/DashboardService', () => ({
  Reviews: vi.fn(),
  ReviewSummary: vi.fn(),
  MyReview: vi.fn(),
  SubmitReview: vi.fn(),
  DeleteMyReview: vi.fn(),
}));

const service = vi.mocked(DashboardService);

const review = (id: string, fields: Record<string, unknown> = {}) =>
  Review.createFrom({
    id,
    author_name: `Autor ${id}`,
    rating: 4,
    title: `Titel ${id}`,
    body: `Text ${id}`,
    published_at: '2026-12-10T08:00:00Z',
    ...fields,
  });

const own = review('mine', { author_name: 'Lena H.', status: 'pending', rating: 7 });

async function settle() {
  await act(async () => undefined);
}

async function renderReviews() {
  render(<ReviewsSection />);
  await settle();
  return userEvent.setup();
}

const field = (name: string, role = 'textbox') => screen.getByRole(role, { name });
const submitButton = () => screen.getByRole('button', { name: 'Bewertung einreichen' });

beforeEach(() => {
  service.Reviews.mockResolvedValue(
    Array.from({ length: 10 }, (_, i) => review(`r${i}`, { verified_customer: i === 0 })),
  );
  service.ReviewSummary.mockResolvedValue(
    ReviewSummary.createFrom({ average_rating: 4.26, count: 10, verified_count: 3 }),
  );
  service.MyReview.mockResolvedValue(null);
  service.SubmitReview.mockResolvedValue(
    ReviewSubmission.createFrom({ review: own, moderation_required: true }),
  );
  service.DeleteMyReview.mockResolvedValue(undefined);
});

describe('reviews', () => {
  it('lists the first eight reviews under the summary', async () => {
    await renderReviews();
    expect(screen.getByText('4.3 / 5 · 10 freigegeben · 3 verifiziert')).toBeInTheDocument();
    const shown = screen.getAllByTestId('review');
    expect(shown).toHaveLength(8);
    expect(shown[0]).toHaveTextContent('VERIFIZIERTER KUNDE');
    expect(within(shown[0]).getByRole('img', { name: '4 von 5 Sternen' })).toHaveTextContent(
      '★★★★☆',
    );
    expect(shown[1]).not.toHaveTextContent('VERIFIZIERTER KUNDE');
  });

  it('sends a complete form trimmed, then shows the own review', async () => {
    const user = await renderReviews();
    expect(submitButton()).toBeDisabled();
    await user.type(field('Anzeigename'), '  Lena H. ');
    await user.selectOptions(field('Bewertung', 'combobox'), '3');
    await user.type(field('Titel'), '   ');
    await user.type(field('Bewertung'), ' Läuft stabil. ');
    expect(submitButton()).toBeDisabled();
    await user.type(field('Titel'), 'Top');

    service.MyReview.mockResolvedValue(own);
    await user.click(submitButton());
    await settle();
    expect(service.SubmitReview).toHaveBeenCalledWith('Lena H.', 3, 'Top', 'Läuft stabil.');
    expect(service.Reviews).toHaveBeenCalledTimes(2);
    const mine = screen.getByTestId('own-review');
    expect(mine).toHaveTextContent('Titel mine');
    expect(within(mine).getByRole('img')).toHaveTextContent(/^★★★★★$/);
    expect(mine).toHaveTextContent('Status: pending');
  });

  it('keeps the form and explains a refused submission', async () => {
    const user = await renderReviews();
    service.SubmitReview.mockRejectedValueOnce(new Error('REVIEW_FIELDS_INVALID: zu lang'));
    await user.type(field('Anzeigename'), 'Lena');
    await user.type(field('Titel'), 'Top');
    await user.type(field('Bewertung'), 'Gut');
    await user.click(submitButton());
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Deine Bewertung konnte nicht gespeichert werden.',
    );
    expect(field('Titel')).toHaveValue('Top');
    expect(submitButton()).toBeEnabled();
  });

  it('fills the author from the own review and deletes it after the question', async () => {
    service.MyReview.mockResolvedValueOnce(
      review('mine', { status: null, moderation_note: 'Freigegeben', author_name: 'Lena H.' }),
    );
    const user = await renderReviews();
    expect(screen.getByTestId('own-review')).toHaveTextContent('Status: eingereicht · Freigegeben');

    await user.click(screen.getByRole('button', { name: 'Bewertung löschen' }));
    const question = screen.getByRole('alertdialog');
    expect(question).toHaveTextContent('Eigene Halvenkor-Bewertung wirklich löschen?');
    await user.click(within(question).getByRole('button', { name: 'Bewertung löschen' }));
    await settle();
    expect(service.DeleteMyReview).toHaveBeenCalled();
    expect(field('Anzeigename')).toHaveValue('Lena H.');
  });

  it('does nothing when the deletion is declined, and explains a failed one', async () => {
    service.MyReview.mockResolvedValue(own);
    const user = await renderReviews();
    await user.click(screen.getByRole('button', { name: 'Bewertung löschen' }));
    await user.click(screen.getByRole('button', { name: 'Abbrechen' }));
    expect(service.DeleteMyReview).not.toHaveBeenCalled();

    service.DeleteMyReview.mockRejectedValueOnce(new Error('REVIEW_NOT_FOUND'));
    await user.click(screen.getByRole('button', { name: 'Bewertung löschen' }));
    await user.click(
      within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Bewertung löschen' }),
    );
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Deine Bewertung konnte nicht gelöscht werden.',
    );
    expect(screen.getByTestId('own-review')).toBeInTheDocument();
  });

  it('explains a failed load', async () => {
    service.ReviewSummary.mockRejectedValue(new Error('review summary: 500'));
    await renderReviews();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Bewertungen konnten gerade nicht geladen werden.',
    );
    expect(screen.getByText('Wird geladen')).toBeInTheDocument();
    expect(screen.getByText('Noch keine veröffentlichten Bewertungen')).toBeInTheDocument();
  });
});
